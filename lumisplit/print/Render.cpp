#include "print/Render.h"

#include "base/Limits.h"
#include "base/Utf8.h"
#include "imaging/AtomicFile.h"
#include "print/OpaquePdf.h"
#include "print/PngDensity.h"
#include "print/Units.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

namespace lumisplit::print {

namespace {

constexpr double kPointsPerInch = 72;
constexpr const char* kFontFamily = "DejaVu Sans";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// One file of a run, written through AtomicFile; every fault names the file
// as the user will see it.
class PageFile {
public:
    explicit PageFile(std::string path)
        : m_path(std::move(path)), m_file(AtomicFile::Open(m_path)) {}

    // Refused when the file cannot be written at all.
    Outcome Opened() const {
        if (m_file.NotRegular())
            return MakeFault(Failure::kFileNotRegular, {m_path});
        return m_file ? Outcome() : Fail();
    }
    // cairo's stream callback.
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto& file = static_cast<PageFile*>(closure)->m_file;
        return file.Write(std::span(data, length)) ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
    }
    Outcome WriteAll(const std::string& bytes) { return m_file.Write(bytes) ? Outcome() : Fail(); }
    // What has been written so far, mapped read-only while `use` runs: a
    // writer that must read its output back does so from the file rather
    // than keep it a second time in memory.
    Outcome ReadBack(const std::function<void(std::string_view)>& use) const {
        if (!m_file) // a write failed that the surface did not report: the disk's reason
            return Fail();
        struct stat status {};
        if (::fstat(m_file.Fd(), &status) != 0)
            return Fail(std::strerror(errno));
        const auto size = static_cast<std::size_t>(status.st_size);
        if (size == 0) {
            use({});
            return {};
        }
        void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, m_file.Fd(), 0);
        if (bytes == MAP_FAILED)
            return Fail(std::strerror(errno));
        use(std::string_view(static_cast<const char*>(bytes), size));
        ::munmap(bytes, size);
        return {};
    }
    Outcome Prepare() { return m_file.Prepare() ? Outcome() : Fail(); }
    Outcome Publish() { return m_file.Publish() ? Outcome() : Fail(); }
    Outcome KeepOld() { return m_file.KeepOld() ? Outcome() : Fail(); }
    void RestoreOld() { m_file.RestoreOld(); }
    // Refused when the surface failed: the disk's reason when writing failed, else cairo's.
    Outcome Check(cairo_surface_t* surface) const {
        const cairo_status_t status = cairo_surface_status(surface);
        if (status == CAIRO_STATUS_SUCCESS)
            return {};
        return m_file ? Fail(cairo_status_to_string(status)) : Fail();
    }
    bool WriteFailed() const { return !m_file; }
    Fault Fail() const { return Fail(m_file.Reason()); }
    Fault Fail(const std::string& reason) const {
        return Refuse(Failure::kPrintCannotWrite, {reason});
    }
    // code with the file's name as its first particular.
    Fault Refuse(Failure code, std::initializer_list<std::string> particulars) const {
        Fault fault{code, {m_path}};
        fault.particulars.insert(fault.particulars.end(), particulars.begin(), particulars.end());
        return fault;
    }

private:
    std::string m_path;
    AtomicFile m_file;
};

// Draws a page. On a PNG the surface is alpha only and is written as grey, so
// "ink" clears the alpha that the white paper set.
void Draw(cairo_t* cr, const Page& page, bool clearsToInk) {
    if (clearsToInk) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    for (const auto* list : {&page.modules, &page.rules}) {
        for (const DotRect& r : *list)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
    }
    for (const Mark& mark : page.marks) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, mark.x, mark.y, mark.radius, 0, 2 * std::numbers::pi);
        cairo_move_to(cr, mark.x - mark.arm, mark.y);
        cairo_line_to(cr, mark.x + mark.arm, mark.y);
        cairo_move_to(cr, mark.x, mark.y - mark.arm);
        cairo_line_to(cr, mark.x, mark.y + mark.arm);
        cairo_set_line_width(cr, mark.lineWidth);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const TextLine& line : page.texts) {
        cairo_set_font_size(cr, line.size);
        cairo_move_to(cr, line.x, line.y);
        // Bytes that are not UTF-8 put the context in an error state that
        // silently drops everything drawn after them.
        if (IsValidUtf8(line.text))
            cairo_show_text(cr, line.text.c_str());
        else
            cairo_show_text(cr, ReplaceInvalidUtf8(line.text).c_str());
    }
}

// A context in an error state has stopped drawing: its page would be missing
// its label or more, so it is refused rather than written. A surface whose
// stream failed fails its context too: then the disk's reason is the one.
Outcome Drawn(const PageFile& file, cairo_t* cr) {
    const cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        return {};
    if (file.WriteFailed())
        return file.Fail();
    return file.Refuse(Failure::kPrintCannotDraw, {cairo_status_to_string(status)});
}

// A vector page (or document): user units are printer dots. A PDF, once
// written, is read back for the update that makes its pages opaque and asks
// for no scaling, which is then appended.
Outcome WriteVector(PageFile& file, PrintFormat format, int first, int count,
                    const PageSource& source, const std::string& title) {
    Page page = source(first);
    // PDF user space is in points. cairo 1.16 writes an SVG's size as the
    // number it was given followed by the document unit, so an SVG is made
    // in millimetres throughout: width="210mm", viewBox="0 0 210 297".
    const double unitsPerInch = format == PrintFormat::kPdf ? kPointsPerInch : kMillimetresPerInch;
    const double scale = unitsPerInch / page.dpi;
    Surface surface(format == PrintFormat::kPdf
                        ? cairo_pdf_surface_create_for_stream(
                              &PageFile::Write, &file, page.width * scale, page.height * scale)
                        : cairo_svg_surface_create_for_stream(
                              &PageFile::Write, &file, page.width * scale, page.height * scale));
    if (format == PrintFormat::kSvg)
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
    else if (!title.empty())
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       ReplaceInvalidUtf8(title).c_str());
    for (int i = first; i < first + count; ++i) {
        if (i != first)
            page = source(i);
        Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), scale, scale);
        Draw(cr.get(), page, false);
        if (Outcome drawn = Drawn(file, cr.get()); !drawn)
            return drawn;
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (Outcome finished = file.Check(surface.get()); !finished || format == PrintFormat::kSvg)
        return finished;
    OpaqueUpdate update;
    if (Outcome read =
            file.ReadBack([&](std::string_view pdf) { update = OpaquePagesUpdate(pdf); });
        !read)
        return read;
    if (update.bytes.empty())
        return file.Refuse(Failure::kPrintPdfUnexpected, {update.refusal});
    return file.WriteAll(update.bytes);
}

// cairo's stream callback that keeps what it writes in memory (a PNG gets its
// density chunk before it is written).
cairo_status_t Keep(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

Outcome WritePng(PageFile& file, const Page& page) {
    const long width = std::lround(page.width);
    const long height = std::lround(page.height);
    if (!PngPageFits(width, height)) // planned runs never get here
        return file.Refuse(Failure::kPrintPageTooLarge,
                           {std::to_string(width), std::to_string(height)});
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width),
                                               static_cast<int>(height)));
    if (Outcome made = file.Check(surface.get()); !made)
        return made;
    {
        Context cr(cairo_create(surface.get()));
        Draw(cr.get(), page, true);
        if (Outcome drawn = Drawn(file, cr.get()); !drawn)
            return drawn;
    }
    std::string png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), &Keep, &png);
    if (status != CAIRO_STATUS_SUCCESS)
        return file.Fail(cairo_status_to_string(status));
    const std::optional<std::string> withDensity = WithDensity(png, page.dpi);
    if (!withDensity)
        return file.Fail("the PNG encoder failed");
    return file.WriteAll(*withDensity);
}

} // namespace

Outcome WritePages(const std::string& path, PrintFormat format, int count, bool numbered,
                   const PageSource& source, const std::string& title) {
    const std::vector<std::string> paths = OutputPaths(path, format, count, numbered);
    // All opened before the first page is drawn: a path that is refused stops
    // the run with nothing written. Reserved, since cairo holds their addresses.
    std::vector<PageFile> files;
    files.reserve(paths.size());
    for (const std::string& file : paths)
        if (Outcome opened = files.emplace_back(file).Opened(); !opened)
            return opened;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PageFile& file = files[i];
        const int first = static_cast<int>(i);
        Outcome written;
        if (format == PrintFormat::kPdf)
            written = WriteVector(file, format, 0, count, source, title);
        else if (format == PrintFormat::kSvg)
            written = WriteVector(file, format, first, 1, source, title);
        else
            written = WritePng(file, source(first));
        if (written)
            written = file.Prepare();
        if (!written)
            return written;
    }
    // Every file is complete and on the disk before the first rename; only a
    // rename can still fail, and then the files renamed before it take their
    // older selves back.
    for (PageFile& file : files)
        if (Outcome kept = file.KeepOld(); !kept)
            return kept;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (Outcome published = files[i].Publish(); !published) {
            for (std::size_t j = 0; j < i; ++j)
                files[j].RestoreOld();
            return published;
        }
    return {};
}

} // namespace lumisplit::print
