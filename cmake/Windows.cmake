# What a Windows build needs beyond the libraries both systems find alike.
find_package(OpenGL REQUIRED)
find_package(libzip REQUIRED CONFIG)

# windows.h, which GL/gl.h includes there, would otherwise define min and
# max as macros.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

# One executable with no DLL beside it: the C++ runtime, winpthreads and
# every library linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

# Debian ships tinygltf for Windows as its header only; its implementation
# is compiled here, as the Linux library is built, with stb.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(karvelo_tinygltf STATIC ${CMAKE_CURRENT_LIST_DIR}/TinyGltfImplementation.cpp)
target_include_directories(karvelo_tinygltf SYSTEM PUBLIC ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(karvelo_tinygltf PUBLIC nlohmann_json::nlohmann_json)
add_library(TinyGLTF::TinyGLTF ALIAS karvelo_tinygltf)

# The version shown in an executable's properties, and the manifest that asks
# for UTF-8 as the code page of file names and for paths beyond 260 characters.
function(karvelo_windows_resources target description)
  set(KARVELO_EXE ${target})
  set(KARVELO_EXE_DESCRIPTION ${description})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/karvelo.rc.in ${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
