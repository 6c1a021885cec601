# Sanitizers for the fuzz build: coverage for libFuzzer, the address and undefined-behaviour
# sanitizers on every source, each finding fatal. clang 14 cannot build the function-type check
# into coroutines, so sources holding coroutines go without that one check.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Call once the targets have all their sources.
function(brenvik_fuzz_exempt_coroutines target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    if(NOT EXISTS ${path})
      continue() # generated at build time (moc, QML registrations): no coroutines
    endif()
    file(STRINGS ${path} coroutine_lines REGEX "co_(await|return|yield)")
    if(coroutine_lines)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                  PROPERTIES COMPILE_OPTIONS -fno-sanitize=function)
    endif()
  endforeach()
endfunction()
