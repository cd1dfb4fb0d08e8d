/*
 * Stores the family list, size and weight of a font; the default constructor delegates to the full
 * one, so the interface font is set up in one place.
 */
#include "ui/gfx/font_list.h"

#include <utility>

namespace gfx {

namespace {

constexpr char kDefaultFamilies[] = "DejaVu Sans, WenQuanYi Zen Hei";

}  // namespace

FontList::FontList() : FontList(kDefaultFamilies, kDefaultPixelSize, false) {}

FontList::FontList(std::string families, int pixel_size, bool bold)
    : families_(std::move(families)), pixel_size_(pixel_size), bold_(bold) {}

FontList::FontList(const FontList&) = default;
FontList& FontList::operator=(const FontList&) = default;
FontList::~FontList() = default;

}  // namespace gfx
