# The fuzz targets' functions, shared by the libFuzzer programs and by the
# regression tests that replay the inputs which once broke them.
if(NOT TARGET karvelo_fuzz_targets)
  set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
  add_library(karvelo_fuzz_targets STATIC
    ${fuzz_dir}/ArchiveTargets.cpp
    ${fuzz_dir}/ImageTargets.cpp
    ${fuzz_dir}/LoadTarget.cpp
    ${fuzz_dir}/ModelTargets.cpp
    ${fuzz_dir}/PackTargets.cpp)
  target_include_directories(karvelo_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR}
                             PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(karvelo_fuzz_targets PUBLIC karvelo_core karvelo_pack)
endif()
