/*
 * Registers the text component, publishes its colour and text as editable variables, and passes
 * both through an archive.
 */
#include "game/gameplay/TextComponent.h"

V_IMPLEMENT_TYPE(TextComponent, IVObjectComponent)

V_BEGIN_VARTABLE(TextComponent)
V_VARIABLE(TextColor, "127,255,127,255", "Color of the printed text")
V_VARIABLE(Text, "Object", "Object name to be displayed")
V_END_VARTABLE(TextComponent)

TextComponent::TextComponent() = default;
TextComponent::~TextComponent() = default;

void TextComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    // The colour travels as four single bytes in the order r, g, b, a. The local array lets one
    // loop serve loading and saving; when saving, the rebuilt colour equals the old one.
    uint8_t rgba[4] = {TextColor.r, TextColor.g, TextColor.b, TextColor.a};
    for (uint8_t& channel : rgba)
        ar.Exchange(channel);
    TextColor = VColorRef(rgba[0], rgba[1], rgba[2], rgba[3]);
    ar.Exchange(Text);
}
