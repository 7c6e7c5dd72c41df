// tinygltf's implementation for the Windows build, where no library of it
// exists; on Linux Debian's shared library carries it.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
