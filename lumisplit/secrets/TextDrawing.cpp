/*
 * Draws a request's text as a one-bit picture. It first checks the request, then measures a
 * capital H at a large size to find the font size whose capital is capPixels high. It lays the
 * text out with Pango at that size and renders it with a margin into an 8-bit alpha cairo surface.
 * The surface is then made black and white at half ink in a BMP that starts black, with cairo's
 * top row written as the image's bottom row. Each Pango, GLib and cairo object is held by a
 * unique_ptr with its own deleter, so every early return frees what was made.
 */
#include "secrets/TextDrawing.h"

#include <memory>
#include <pango/pangocairo.h>

namespace lumisplit {

namespace {

// Drops one GObject reference; it serves Owned, which holds font maps, contexts, layouts and
// fonts.
struct GObjectFree {
    void operator()(void* object) const { g_object_unref(object); }
};
struct DescriptionFree {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
struct OptionsFree {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoFree {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

// Fits GObject types only: the font description, font options, surface and cairo context are not
// GObjects and have their own deleters above.
template <class T> using Owned = std::unique_ptr<T, GObjectFree>;

// The size the capital is measured at: large, so that its height is exact
// to far below a pixel once scaled down.
constexpr int kMeasuringPixels = 1000;

// Ink at or above half covers the pixel: letters keep their weight.
constexpr unsigned char kInkThreshold = 128;

// The caller owns the returned layout. The measuring layout in DrawText is a temporary, freed at
// the end of the expression that reads its extents.
Owned<PangoLayout> LayoutOf(PangoContext* context, const PangoFontDescription* font,
                            const char* text) {
    Owned<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text, -1); // plain text: '<' is a letter, not markup
    return layout;
}

} // namespace

Result<TextPicture> DrawText(const TextRequest& request) {
    if (std::optional<Fault> refusal = TextRequestRefusal(request))
        return std::move(*refusal);
    const Owned<PangoFontMap> fonts(pango_cairo_font_map_new());
    const Owned<PangoContext> context(pango_font_map_create_context(fonts.get()));
    // Outlines as drawn, unhinted: a letter's height scales with the size
    // asked, which hinting would round to the screen's pixel grid.
    const std::unique_ptr<cairo_font_options_t, OptionsFree> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), FALSE);

    const std::unique_ptr<PangoFontDescription, DescriptionFree> font(pango_font_description_new());
    pango_font_description_set_family(font.get(),
                                      request.family.empty() ? "Sans" : request.family.c_str());
    pango_font_description_set_weight(
        font.get(), request.weight == TextWeight::kBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font.get(), kMeasuringPixels * PANGO_SCALE);
    PangoRectangle ink;
    // Extents come in Pango units, PANGO_SCALE to a pixel; the logical rectangle is not asked for.
    pango_layout_get_extents(LayoutOf(context.get(), font.get(), "H").get(), &ink, nullptr);
    // Without this, a font that inks no H would divide by zero below.
    if (ink.height <= 0)
        return MakeFault(Failure::kTextCannotDraw, {"the font draws no capital H to measure"});
    // The size is scaled so that H's ink is capPixels high. If H inks 700 pixels at 1000,
    // ink.height is 700 * PANGO_SCALE, and capPixels 32 gives 1000 * 32 / 700, about 45.7 pixels,
    // in Pango units. Doubles keep the product, up to 1000 * 1024 * 4000 * 1024, from overflowing
    // an int.
    pango_font_description_set_absolute_size(font.get(), double{kMeasuringPixels} * PANGO_SCALE *
                                                             request.capPixels * PANGO_SCALE /
                                                             ink.height);

    TextPicture picture;
    // The family fontconfig chose for the one asked (another when it is missing).
    if (const Owned<PangoFont> used(pango_context_load_font(context.get(), font.get())); used) {
        const std::unique_ptr<PangoFontDescription, DescriptionFree> described(
            pango_font_describe(used.get()));
        // The family may be null; picture.family then stays empty, as it does when no font loads.
        if (const char* family = pango_font_description_get_family(described.get()))
            picture.family = family;
    }

    const Owned<PangoLayout> layout = LayoutOf(context.get(), font.get(), request.text.c_str());
    pango_layout_get_pixel_extents(layout.get(), &ink, nullptr); // rounded outwards
    // Catches text whose only characters are blanks beyond ASCII, which TextRequestRefusal lets
    // through.
    if (ink.width <= 0 || ink.height <= 0)
        return MakeFault(Failure::kTextEmpty, {});
    // Take capPixels 32: the margin is 16, so ink 200 pixels wide makes a picture 232 wide. The
    // sums are in 64 bits, so they are weighed before any overflow.
    const int margin = TextMargin(request.capPixels);
    const auto width = static_cast<std::uint64_t>(ink.width) + 2 * static_cast<unsigned>(margin);
    const auto height = static_cast<std::uint64_t>(ink.height) + 2 * static_cast<unsigned>(margin);
    if (std::optional<Fault> refusal = TextPictureRefusal(width, height))
        return std::move(*refusal);

    // Each A8 pixel is one byte of coverage, and cairo starts the surface at 0. The casts hold
    // because TextPictureRefusal caps each side at 32767.
    const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(
        CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return MakeFault(Failure::kTextCannotDraw,
                         {cairo_status_to_string(cairo_surface_status(surface.get()))});
    {
        // The inner scope destroys the cairo context before the surface is flushed and read.
        const std::unique_ptr<cairo_t, CairoFree> cairo(cairo_create(surface.get()));
        // Moves the ink's corner to (margin, margin). Rounded-out extents can start left of or
        // above the origin: ink.x = -3 with margin 16 translates by 19.
        cairo_translate(cairo.get(), margin - ink.x, margin - ink.y);
        pango_cairo_show_layout(cairo.get(), layout.get());
        if (cairo_status(cairo.get()) != CAIRO_STATUS_SUCCESS)
            return MakeFault(Failure::kTextCannotDraw,
                             {cairo_status_to_string(cairo_status(cairo.get()))});
    }
    cairo_surface_flush(surface.get());

    Result<CBmpImage> blank = CBmpImage::Blank(static_cast<int>(height), static_cast<int>(width));
    if (!blank)
        return std::move(blank).fault();
    const unsigned char* ink8 = cairo_image_surface_get_data(surface.get());
    // Cairo may pad its rows, so rows are addressed by stride and not by width.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < static_cast<int>(height); ++y) {
        const unsigned char* row = ink8 + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < static_cast<int>(width); ++x)
            if (row[x] < kInkThreshold) // Blank() is black: whiten what has too little ink
                blank->SetPixelBW(static_cast<int>(height) - 1 - y, x, 0); // bottom row first
    }
    picture.image = std::move(*blank);
    return picture;
}

} // namespace lumisplit
