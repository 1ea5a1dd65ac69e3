// JPEG decoding: libjpeg's error exit is caught with setjmp in a plain C-style function that owns no C++ objects.
#include "imaging/Jpeg.h"

#include "imaging/Limits.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jpeglib.h>

namespace qm {

namespace {

// A decoded image in plain memory, so nothing with a destructor lives across libjpeg's calls.
struct RawJpeg {
    unsigned char *pixels = nullptr; // width × height palette indices, row by row from the top
    int width = 0;
    int height = 0;
    int colors = 0;
    unsigned char palette[256][3] = {};
    char message[JMSG_LENGTH_MAX] = {};
};

// Scans beyond this number mean a hostile progressive file; real photographs have a dozen.
constexpr long kMaxScans = 1000;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings = 0;
};

extern "C" void OnErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

extern "C" void OnEmitMessage(j_common_ptr cinfo, int level)
{
    // level -1 is a warning (corrupt data); the others are trace messages
    if (level < 0)
        ++reinterpret_cast<ErrorManager *>(cinfo->err)->warnings;
}

extern "C" void OnProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 2);
    }
}

// Decodes into `out`; 0 on success, otherwise `out->message` tells why. Every allocation is released on every
// path: the decompressor by jpeg_destroy_decompress, the pixels by free unless they are handed over.
int DecodeRaw(const unsigned char *data, unsigned long size, RawJpeg *out)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    unsigned char *volatile pixels = nullptr;

    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnErrorExit;
    err.pub.emit_message = OnEmitMessage;
    err.warnings = 0;
    const int jumped = setjmp(err.jump);
    if (jumped) {
        if (jumped == 2)
            std::snprintf(out->message, sizeof out->message, "The JPEG file has too many scans");
        else
            err.pub.format_message(reinterpret_cast<j_common_ptr>(&cinfo), out->message);
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    // buffers beyond this would need a backing store, which fails cleanly
    cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height, 4)) {
        std::snprintf(out->message, sizeof out->message, "The JPEG image is too large");
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = TRUE;
    cinfo.desired_number_of_colors = 256;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.two_pass_quantize = TRUE;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    const size_t width = cinfo.output_width;
    const size_t height = cinfo.output_height;
    pixels = static_cast<unsigned char *>(std::malloc(width * height));
    if (!pixels) {
        std::snprintf(out->message, sizeof out->message, "Not enough memory for the JPEG image");
        jpeg_destroy_decompress(&cinfo);
        return 1;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const int colors = cinfo.actual_number_of_colors;
    for (int k = 0; k < colors && k < 256; ++k)
        for (int c = 0; c < 3; ++c)
            out->palette[k][c] = cinfo.colormap[cinfo.out_color_components == 3 ? c : 0][k];
    jpeg_finish_decompress(&cinfo);
    const int warnings = err.warnings;
    jpeg_destroy_decompress(&cinfo);
    if (warnings) {
        std::snprintf(out->message, sizeof out->message, "The JPEG file is damaged");
        std::free(pixels);
        return 1;
    }
    out->pixels = pixels;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->colors = colors;
    return 0;
}

} // namespace

QImage DecodeJpeg(const QByteArray &file, QString *error)
{
    auto raw = std::make_unique<RawJpeg>();
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("The JPEG file is empty");
        return {};
    }
    if (DecodeRaw(reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()),
                  raw.get())) {
        if (error)
            *error = QString::fromLatin1(raw->message);
        return {};
    }
    QImage img(raw->width, raw->height, QImage::Format_Indexed8);
    if (img.isNull()) {
        std::free(raw->pixels);
        if (error)
            *error = QStringLiteral("Not enough memory for the JPEG image");
        return {};
    }
    QVector<QRgb> table(raw->colors);
    for (int k = 0; k < raw->colors; ++k)
        table[k] = qRgb(raw->palette[k][0], raw->palette[k][1], raw->palette[k][2]);
    img.setColorTable(table);
    for (int y = 0; y < raw->height; ++y)
        std::memcpy(img.scanLine(y), raw->pixels + static_cast<size_t>(y) * raw->width, static_cast<size_t>(raw->width));
    std::free(raw->pixels);
    return img;
}

} // namespace qm
