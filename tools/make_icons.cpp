// Writes the desktop icons from the heart's pixel art: one square PNG per size,
// the sprite scaled by whole pixels and centred, so the icon stays crisp.
//   make_icons SPRITE.txt OUT_DIR SIZE...
// writes OUT_DIR/heartbox-SIZE.png for every SIZE.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/spritegrid.h"

namespace {

// Bitwise CRC-32 as PNG uses it. The value is inverted on entry and on return, so passing an
// earlier result as `crc` continues the sum over further bytes.
uint32_t crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum need: 0x01020304 becomes 01 02 03 04.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts the data alone, while the CRC covers the type and the data. `type` must have
// at least four characters.
void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// An RGBA PNG with the image data in stored (uncompressed) deflate blocks: icons
// are tiny, and this needs no image library.
std::vector<unsigned char> encodePng(int size, const std::vector<uint32_t>& rgba) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        // Pixels must hold red in the top byte and alpha in the lowest, so that they come out in
        // RGBA order.
        for (int x = 0; x < size; ++x) put32(raw, rgba[size_t(y) * size + x]);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block has a 16-bit length. Size 128 gives 128 * 513 = 65664 bytes, hence blocks
        // of 65535 and 129.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its ones' complement, which decoders check.
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes, filter bytes included, not over the blocks.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<uint32_t>(size));
    put32(ihdr, static_cast<uint32_t>(size));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons SPRITE.txt OUT_DIR SIZE...\n");
        return 2;
    }
    eng::SpriteGridResult r = eng::loadSpriteGridFile(argv[1]);
    if (!r.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    const eng::SpriteAsset& s = r.sprite;
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        int side = std::max(s.w, s.h);
        // A 16-pixel sprite at size 64 gives 64 / 18 = 3, so it is drawn 48 pixels wide with 8
        // left on each side.
        int k = size / (side + 2);  // keep a pixel of margin at the larger scale
        // Text that is not a number becomes 0 and is refused here. Icons for earlier arguments
        // have already been written by then.
        if (size < 8 || size > 1024 || k < 1) {
            std::fprintf(stderr, "bad icon size %s\n", argv[i]);
            return 2;
        }
        // Zero is fully transparent, which leaves the margin clear.
        std::vector<uint32_t> img(size_t(size) * size, 0);
        int ox = (size - s.w * k) / 2, oy = (size - s.h * k) / 2;
        for (int y = 0; y < s.h * k; ++y)
            for (int x = 0; x < s.w * k; ++x)
                img[size_t(oy + y) * size + (ox + x)] = s.rgba[size_t(y / k) * s.w + (x / k)];
        std::string path = std::string(argv[2]) + "/heartbox-" + argv[i] + ".png";
        std::vector<unsigned char> png = encodePng(size, img);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
