# SDL and its libraries (and the dozens of libraries they pull in: X11, Wayland, PulseAudio, codecs,
# fonts) cost a headless run a good part of its start-up in the dynamic loader, yet a headless run calls
# none of them. finwhirl_lazy_libraries(TARGET IMPORTED...) makes TARGET take the imported libraries'
# headers and, in place of linking them, links a stub for every function they export: the first call of
# one of a library's functions opens the library (dlopen) and binds all of its stubs, so a library is
# loaded when a window or the sound first needs it, and never in a run that needs neither.
# The stubs are x86-64 code; on other processors, without nm and objdump, and where a library is not
# found, it is linked as usual.

include(CheckFunctionExists)

# The library file behind an imported target: the shared object the linker would use.
function(_finwhirl_library_file imported out)
  set(file "")
  get_target_property(type ${imported} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "UNKNOWN_LIBRARY")
    foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION_RELEASE
                     IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION_DEBUG)
      get_target_property(location ${imported} ${property})
      if(location)
        set(file ${location})
        break()
      endif()
    endforeach()
  else()
    # pkg-config targets list their libraries as full paths.
    get_target_property(links ${imported} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "\\.so(\\.|$)")
        list(APPEND file ${link})
      endif()
    endforeach()
  endif()
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# The name the library is loaded by (its SONAME, e.g. libSDL2-2.0.so.0).
function(_finwhirl_soname file out)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE headers)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${headers}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Writes the assembly for one library: its table of bound addresses (first all pointing at the binder),
# its NUL-separated function names, and one stub per function.
function(_finwhirl_library_stubs index file soname out_asm)
  execute_process(COMMAND ${CMAKE_NM} -D --defined-only -P ${file} OUTPUT_VARIABLE symbols)
  string(REGEX MATCHALL "(^|\n)[A-Za-z][A-Za-z0-9_]* T " exported "${symbols}")
  set(names "")
  set(stubs "")
  set(count 0)
  foreach(entry IN LISTS exported)
    string(REGEX REPLACE "^\n?([A-Za-z0-9_]+) T $" "\\1" name "${entry}")
    string(APPEND names "  .asciz \"${name}\"\n")
    math(EXPR offset "${count} * 8")
    string(APPEND stubs "  .globl ${name}\n  .type ${name}, @function\n${name}:\n"
                        "  movl $${count}, %r11d\n  jmp *fw_lazy_table_${index}+${offset}(%rip)\n"
                        "  .size ${name}, .-${name}\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "lazy libraries: ${file} exports no functions")
  endif()
  set(${out_asm} "
  .data
  .balign 8
fw_lazy_table_${index}:
  .rept ${count}
  .quad fw_lazy_enter_${index}
  .endr
  .section .rodata
fw_lazy_soname_${index}:
  .asciz \"${soname}\"
fw_lazy_names_${index}:
${names}
  .text
# The first call of any of the library's functions: keeps the caller's argument registers (r11 holds
# the function's number), binds the table, then goes on to the function itself.
fw_lazy_enter_${index}:
  push %rbp
  mov %rsp, %rbp
  push %rdi
  push %rsi
  push %rdx
  push %rcx
  push %r8
  push %r9
  push %rax
  push %r11
  sub $128, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  lea fw_lazy_table_${index}(%rip), %rdi
  lea fw_lazy_names_${index}(%rip), %rsi
  mov $${count}, %edx
  lea fw_lazy_soname_${index}(%rip), %rcx
  call fw_lazy_bind@PLT
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  add $128, %rsp
  pop %r11
  pop %rax
  pop %r9
  pop %r8
  pop %rcx
  pop %rdx
  pop %rsi
  pop %rdi
  pop %rbp
  lea fw_lazy_table_${index}(%rip), %r10
  jmp *(%r10,%r11,8)
${stubs}" PARENT_SCOPE)
endfunction()

function(finwhirl_lazy_libraries target)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux"
     OR NOT CMAKE_NM OR NOT CMAKE_OBJDUMP)
    target_link_libraries(${target} PUBLIC ${ARGN})
    return()
  endif()
  set(asm "")
  set(sonames "")
  set(files "")
  foreach(imported IN LISTS ARGN)
    _finwhirl_library_file(${imported} library_files)
    if(library_files STREQUAL "")
      target_link_libraries(${target} PUBLIC ${imported})
      continue()
    endif()
    # The headers, definitions and options only: the functions come from the stubs.
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${target} APPEND PROPERTY INTERFACE_${property}
                   "$<TARGET_PROPERTY:${imported},INTERFACE_${property}>")
      set_property(TARGET ${target} APPEND PROPERTY ${property}
                   "$<TARGET_PROPERTY:${imported},INTERFACE_${property}>")
    endforeach()
    # A library named by two targets (SDL2_ttf's pkg-config lists SDL2 too) gets its stubs once.
    foreach(file IN LISTS library_files)
      _finwhirl_soname(${file} soname)
      if(soname STREQUAL "")
        message(FATAL_ERROR "lazy libraries: ${file} has no SONAME")
      endif()
      if(NOT soname IN_LIST sonames)
        list(LENGTH sonames index)
        _finwhirl_library_stubs(${index} ${file} ${soname} stubs)
        string(APPEND asm "${stubs}")
        list(APPEND sonames ${soname})
        list(APPEND files ${file})
      endif()
    endforeach()
  endforeach()
  if(NOT files)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/lazy_libraries/${target}_stubs.cpp)
  set(content "// Written by cmake/lazy_libraries.cmake from the libraries' exported functions.
asm(R\"(${asm}
  .section .note.GNU-stack,\"\",@progbits
  .text
)\");
")
  # Written only when it changes, so configuring again rebuilds nothing.
  set(written "")
  if(EXISTS ${source})
    file(READ ${source} written)
  endif()
  if(NOT written STREQUAL content)
    file(WRITE ${source} "${content}")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  add_library(${target}_lazy STATIC ${source} ${CMAKE_SOURCE_DIR}/cmake/lazy_bind.cpp)
  # glibc 2.34 and later keep dlopen in libc itself; older ones need libdl.
  check_function_exists(dlopen FINWHIRL_DLOPEN_IN_LIBC)
  if(NOT FINWHIRL_DLOPEN_IN_LIBC)
    target_link_libraries(${target}_lazy PRIVATE ${CMAKE_DL_LIBS})
  endif()
  target_link_libraries(${target} PUBLIC ${target}_lazy)
endfunction()
