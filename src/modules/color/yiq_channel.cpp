// YIQ_Channel: converts the image to the YIQ color space and shows one component.
// Byte 2 is red, byte 0 blue. Y = 0.299 R + 0.587 G + 0.114 B, I = 0.596 R - 0.274 G - 0.322 B,
// Q = 0.211 R - 0.523 G + 0.312 B, and back R = Y + 0.956 I + 0.621 Q, G = Y - 0.272 I - 0.647 Q,
// B = Y - 1.106 I + 1.703 Q, in fixed point (x 1024) from per-byte product tables built once; I
// and Q are centred on 128, results rounded and clamped. Values: 0 Y, 1 I and 2 Q as grey; 3 Y, I
// and Q written into bytes 2, 1 and 0; 4 the reverse of 3.
#include <array>
#include <cmath>

#include "core/module_definition.h"
#include "modules/color/channel_module.h"
#include "modules/color/color_spaces.h"
#include "modules/definitions.h"

namespace oc::modules {

namespace {

using ProductTable = std::array<int, 256>;

// round(coefficient x (byte - offset) x 1024) for every byte.
ProductTable products(double coefficient, int offset) {
    ProductTable table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<int>(std::lround(coefficient * (byte - offset) * 1024.0));
    return table;
}

// A fixed-point sum of three products, rounded back to units.
int unitsOf(int sum) { return (sum + 512) >> 10; }

struct YiqTables {
    // Rows Y, I, Q; columns R, G, B.
    ProductTable forward[3][3] = {
        {products(0.299, 0), products(0.587, 0), products(0.114, 0)},
        {products(0.596, 0), products(-0.274, 0), products(-0.322, 0)},
        {products(0.211, 0), products(-0.523, 0), products(0.312, 0)}};
    // Rows R, G, B; columns I, Q (bytes centred on 128).
    ProductTable inverse[3][2] = {{products(0.956, 128), products(0.621, 128)},
                                  {products(-0.272, 128), products(-0.647, 128)},
                                  {products(-1.106, 128), products(1.703, 128)}};

    int component(int row, int red, int green, int blue) const {
        return unitsOf(forward[row][0][red] + forward[row][1][green] + forward[row][2][blue]) + (row == 0 ? 0 : 128);
    }
    int colorChannel(int row, int y, int i, int q) const {
        return color::clampByte(y + unitsOf(inverse[row][0][i] + inverse[row][1][q]));
    }
};

const YiqTables& yiqTables() {
    static const YiqTables tables;
    return tables;
}

void yiqChannelPixel(unsigned char* pixel, int channel) {
    const YiqTables& t = yiqTables();
    if (channel == 4) {
        const int y = pixel[2], i = pixel[1], q = pixel[0];
        color::writeBytes(pixel, t.colorChannel(2, y, i, q), t.colorChannel(1, y, i, q), t.colorChannel(0, y, i, q));
        return;
    }
    const int red = pixel[2], green = pixel[1], blue = pixel[0];
    const auto component = [&](int row) { return color::clampByte(t.component(row, red, green, blue)); };
    if (channel == 3) {
        color::writeBytes(pixel, component(2), component(1), component(0));
    } else {
        color::writeGray(pixel, component(channel));
    }
}

}  // namespace

class YIQCore final : public color::ChannelModule<color::PerPixel<yiqChannelPixel, 4>::run> {};

namespace {
constexpr const char* kInputs =
    "channel,list,0:Y Dimension;1:I Dimension;2:Q Dimension;3:YIQ as RGB;4:RGB as YIQ,Channel,Options,The YIQ component to show as a gray image, or the conversion to apply to the whole pixel\n";
constexpr const char* kOutputs = "";
}  // namespace

extern const ModuleDefinition YIQCoreDefinition = {
    "YIQCore", "Colors",
    "Converts the image to the YIQ color space and shows the chosen component.",
    "YIQ_Channel.php", kInputs, kOutputs, &createModule<YIQCore>};

}  // namespace oc::modules
