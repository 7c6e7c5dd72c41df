# The fuzz targets' functions, shared by the libFuzzer programs and by the
# regression tests that replay the inputs which once broke them.
if(NOT TARGET karvelo_fuzz_targets)
  # Every fuzz target, the one list: its name (of its program, its seed and
  # regression folders), the function it calls, and its dictionary in
  # fuzz/dict ("-" for none). The build hands it on: a header for the
  # programs, the seeds and the replay test, a text file for scripts/fuzz.sh.
  set(KARVELO_FUZZ_TARGETS
    zip_directory FuzzZipDirectory zip
    zip_extract FuzzZipExtract zip
    pkg_import FuzzPkgImport pkg
    dashboard FuzzDashboard dashboard
    tex FuzzTex -
    tga FuzzTga -
    jpeg FuzzJpeg -
    load FuzzLoad zip
    gltf_pack FuzzGltfPack gltf)

  set(fuzz_generated ${PROJECT_BINARY_DIR}/fuzz-targets)
  set(fuzz_header_rows "")
  set(fuzz_script_rows "")
  set(fuzz_rest ${KARVELO_FUZZ_TARGETS})
  while(fuzz_rest)
    list(POP_FRONT fuzz_rest fuzz_name fuzz_function fuzz_dictionary)
    string(APPEND fuzz_header_rows "  X(${fuzz_name}, ${fuzz_function}) \\\n")
    string(APPEND fuzz_script_rows "${fuzz_name} ${fuzz_dictionary}\n")
  endwhile()
  file(CONFIGURE OUTPUT ${fuzz_generated}/fuzz/FuzzTargetList.h CONTENT
"#pragma once
// Made by the build from fuzz/FuzzTargets.cmake: X(name, function) for
// every fuzz target.
#define KARVELO_FUZZ_TARGET_LIST(X) \\
${fuzz_header_rows}
")
  file(CONFIGURE OUTPUT ${fuzz_generated}/targets.txt CONTENT "${fuzz_script_rows}")

  set(fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
  add_library(karvelo_fuzz_targets STATIC
    ${fuzz_dir}/ArchiveTargets.cpp
    ${fuzz_dir}/ImageTargets.cpp
    ${fuzz_dir}/LoadTarget.cpp
    ${fuzz_dir}/ModelTargets.cpp
    ${fuzz_dir}/PackTargets.cpp)
  karvelo_headers(karvelo_fuzz_targets fuzz)
  target_include_directories(karvelo_fuzz_targets PUBLIC ${fuzz_generated}
                             PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # The targets look inside the readers they drive.
  target_link_libraries(karvelo_fuzz_targets PUBLIC karvelo_core_internals)
endif()
