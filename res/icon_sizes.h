#pragma once
// Icons drawn at more than one size. The desktop integration asks for the hand-drawn picture that
// suits a given size rather than scaling the large one down.

#include "res/resources.h"

// The largest hand-drawn picture of icon `id` that is not larger than `size` pixels square (the
// smallest one when all are larger); null for an unknown icon.
const ImageResource* FindIconResourceSized(int id, int size);
