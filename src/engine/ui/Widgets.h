#pragma once

#include <string>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/MethodBinding.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A picture from the picture library, tinted by `color`, `size` local units across (times the
// object's scale). Within a canvas, a higher sorting order draws on top.
class Sprite final : public Component {
public:
    Picture picture{"white"};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t sortingOrder = 0;
    Vec2 size{1.0f, 1.0f};
    bool enabled = true;

    static void describe(TypeBuilder<Sprite>& t)
    {
        t.field("picture", &Sprite::picture)
            .field("color", &Sprite::color)
            .field("sortingOrder", &Sprite::sortingOrder)
            .field("size", &Sprite::size)
            .field("enabled", &Sprite::enabled);
    }
};

// A line of text, `fontSize` local units high, centred on its object unless aligned otherwise
// ("left" starts at the object, "right" ends there). A label on a panel or a button gives it
// as its `box` (width and height in local units, laid about the object as the text is): text
// that would not fit, a count grown long, is drawn smaller until it does. `escort check`
// refuses a label whose own text does not fit its box at its font size.
class TextLabel final : public Component {
public:
    std::string text;
    float fontSize = 6.0f;
    Vec2 box{0.0f, 0.0f};  // a side of 0: no limit that way
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string alignment = "center";
    bool outline = true;
    std::int32_t sortingOrder = 10;

    static void describe(TypeBuilder<TextLabel>& t)
    {
        t.field("text", &TextLabel::text)
            .field("fontSize", &TextLabel::fontSize)
            .field("box", &TextLabel::box)
            .field("color", &TextLabel::color)
            .field("alignment", &TextLabel::alignment)
            .field("outline", &TextLabel::outline)
            .field("sortingOrder", &TextLabel::sortingOrder);
    }
};

// A bar that fills from left to right: `fill` 0 is empty, 1 or more is full.
class FillImage final : public Component {
public:
    float fill = 0.0f;
    Picture picture{"white"};  // blank, as a sprite's; a scene names the bar's own
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 size{1.0f, 1.0f};
    std::int32_t sortingOrder = 0;

    static void describe(TypeBuilder<FillImage>& t)
    {
        t.field("fill", &FillImage::fill)
            .field("picture", &FillImage::picture)
            .field("color", &FillImage::color)
            .field("size", &FillImage::size)
            .field("sortingOrder", &FillImage::sortingOrder);
    }
};

// A press on its box (`size` local units, centred) plays its sound and calls the bound method.
class Button final : public Component {
public:
    MethodBinding onPress;
    Vec2 size{1.0f, 1.0f};
    bool enabled = true;
    SoundName sound;

    static void describe(TypeBuilder<Button>& t)
    {
        t.field("onPress", &Button::onPress)
            .field("size", &Button::size)
            .field("enabled", &Button::enabled)
            .field("sound", &Button::sound);
    }
};

}  // namespace escort
