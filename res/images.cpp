// The program's pictures by number: the icon and the bitmaps, kept as XPM text under images/ so
// that each one can be reviewed and edited as text. Each file is a C array of the XPM rows.

#include "res/icon_sizes.h"

namespace {

#include "res/images/128_icon_16.xpm"
#include "res/images/128_icon_32.xpm"
#include "res/images/129_black.xpm"
#include "res/images/130_sheets.xpm"
#include "res/images/131_cyan_stripes.xpm"
#include "res/images/133_checker.xpm"
#include "res/images/134_chick.xpm"
#include "res/images/135_pink_cat.xpm"
#include "res/images/136_bat.xpm"
#include "res/images/137_imp.xpm"
#include "res/images/138_heart.xpm"
#include "res/images/139_music_notes.xpm"
#include "res/images/140_star.xpm"
#include "res/images/141_moon.xpm"
#include "res/images/142_sun.xpm"
#include "res/images/143_pink_walker.xpm"
#include "res/images/144_violet_walker.xpm"
#include "res/images/145_two_walkers.xpm"
#include "res/images/146_campfire.xpm"
#include "res/images/147_clover.xpm"
#include "res/images/148_radiation.xpm"

constexpr ImageResource kBitmaps[] = {
    {129, xpm_129_black},         // the note picture of a day without a note
    {130, xpm_130_sheets},        // beside the stay-on-top check box
    {131, xpm_131_cyan_stripes},  // beside the transparent-background check box
    {133, xpm_133_checker},       // beside the opacity slider
    {134, xpm_134_chick},
    {135, xpm_135_pink_cat},
    {136, xpm_136_bat},
    {137, xpm_137_imp},
    {138, xpm_138_heart},
    {139, xpm_139_music_notes},
    {140, xpm_140_star},
    {141, xpm_141_moon},
    {142, xpm_142_sun},
    {143, xpm_143_pink_walker},
    {144, xpm_144_violet_walker},
    {145, xpm_145_two_walkers},
    {146, xpm_146_campfire},
    {147, xpm_147_clover},
    {148, xpm_148_radiation},
};

struct SizedIcon {
    int size;  // pixels square
    ImageResource image;
};

// Smallest first for each icon.
constexpr SizedIcon kIcons[] = {
    {16, {128, xpm_128_icon_16}},
    {32, {128, xpm_128_icon_32}},
};

constexpr int kStandardIconSize = 32;

}  // namespace

const ImageResource* FindBitmapResource(int id)
{
    for (const ImageResource& b : kBitmaps) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

const ImageResource* FindIconResource(int id)
{
    return FindIconResourceSized(id, kStandardIconSize);
}

const ImageResource* FindIconResourceSized(int id, int size)
{
    const ImageResource* best = nullptr;
    for (const SizedIcon& icon : kIcons) {
        if (icon.image.id != id)
            continue;
        if (best == nullptr || icon.size <= size)
            best = &icon.image;
    }
    return best;
}
