/*
 * Serves a model's shape, ready-made or read on demand and cached.
 */
#include "platform/render/model.h"

namespace fw {

Model::Model(std::string name, std::string file, ModelShape shape)
    : name(std::move(name)), file(std::move(file)), shape_(std::move(shape)) {}

Model::Model(std::string name, std::string file, Reader read)
    : name(std::move(name)), file(std::move(file)), read_(std::move(read)) {}

const ModelShape& Model::shape(const FaultReport& report) const {
    if (!read_) return shape_;
    // Concurrent first callers wait here until the shape is complete; if the reader throws, the
    // flag stays unset and the next call tries again.
    std::call_once(read_once_, [&] {
        std::vector<std::string> faults;
        shape_ = read_(faults);
        if (report)
            for (const std::string& fault : faults) report(fault);
    });
    return shape_;
}

}  // namespace fw
