#include "platform/core/regular_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RegularFile::Contents RegularFile::read(const std::filesystem::path& file, std::uintmax_t upTo) {
    Contents contents;
    // Opened without waiting, then asked what it is: a FIFO would otherwise block the open itself.
    const Descriptor opened{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (opened.fd < 0) {
        contents.problem = errno == ENOENT || errno == ENOTDIR ? kMissing : "cannot be read";
        return contents;
    }
    struct stat status {};
    if (::fstat(opened.fd, &status) != 0) {
        contents.problem = "cannot be read";
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.problem = "is not a regular file";
        return contents;
    }
    contents.size = static_cast<std::uintmax_t>(status.st_size);
    contents.bytes.resize(static_cast<std::size_t>(std::min(contents.size, upTo)));
    std::size_t done = 0;
    while (done < contents.bytes.size()) {
        const ssize_t got = ::read(opened.fd, contents.bytes.data() + done, contents.bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read keeps only what was there.
    contents.bytes.resize(done);
    return contents;
}

}  // namespace fw
