// The window prefers its own software drawing when the only OpenGL there
// rasterises on the CPU: which GL_RENDERER names count as that.
#include <gtest/gtest.h>

#include "engine/sdl/backend.h"

namespace {

TEST(RendererChoice, SoftwareOpenGlIsToldByItsName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"SwiftShader Device (Subzero)", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::sdl::softwareGl(c.name), c.software) << c.name;
}

}  // namespace
