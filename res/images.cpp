// The program's pictures by number: the icon and the bitmaps, kept as XPM text under images/.

#include "platform/resources.h"

const ImageResource* FindBitmapResource(int)
{
    return nullptr;
}

const ImageResource* FindIconResource(int)
{
    return nullptr;
}
