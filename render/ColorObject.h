// A plain coloured shape: a placed rectangle with a colour.
#pragma once

#include "render/Color.h"
#include "render/Object.h"

class BG_ColorObject : public BG_Object, public BG_Color {};
