#include "JpegDecoding.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <dlfcn.h>

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <mutex>

#include <jpeglib.h>

namespace tk {

namespace {

/** How long libjpeg stays mapped after the last picture it decoded. */
constexpr int kKeepLibraryMs = 2000;
/** The largest picture decoded, as Qt's image readers limit it (256 MB of pixels). */
constexpr qint64 kMaxPixels = 256LL * 1024 * 1024 / 4;

#define TARVO_JPEG_FUNCTIONS(X)                                                                    \
    X(jpeg_std_error)                                                                              \
    X(jpeg_CreateDecompress)                                                                       \
    X(jpeg_mem_src)                                                                                \
    X(jpeg_read_header)                                                                            \
    X(jpeg_start_decompress)                                                                       \
    X(jpeg_read_scanlines)                                                                         \
    X(jpeg_finish_decompress)                                                                      \
    X(jpeg_destroy_decompress)

struct JpegLibrary {
    void* handle = nullptr;
#define TARVO_JPEG_MEMBER(name) decltype(&::name) name = nullptr;
    TARVO_JPEG_FUNCTIONS(TARVO_JPEG_MEMBER)
#undef TARVO_JPEG_MEMBER
};

std::mutex libraryMutex;
JpegLibrary library; // under libraryMutex
quint64 lastUse = 0; // under libraryMutex: counts decodes, so a release sees a newer one

bool loadLibrary() {
    if (library.handle) {
        return true;
    }
    void* handle = dlopen("libjpeg.so.62", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return false;
    }
    JpegLibrary loaded;
    loaded.handle = handle;
    bool complete = true;
#define TARVO_JPEG_LOAD(name)                                                                      \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                       \
    complete = complete && loaded.name != nullptr;
    TARVO_JPEG_FUNCTIONS(TARVO_JPEG_LOAD)
#undef TARVO_JPEG_LOAD
    if (!complete) {
        dlclose(handle);
        return false;
    }
    library = loaded;
    return true;
}

void releaseUnlessUsedSince(quint64 use) {
    std::lock_guard lock(libraryMutex);
    if (use == lastUse && library.handle) {
        dlclose(library.handle);
        library = JpegLibrary();
    }
}

/** libjpeg's error manager, with the way back to the decode that failed (libjpeg's own
 *  would end the program). */
struct ErrorExit {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf back;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1);
}

void onMessage(j_common_ptr, int) {} // warnings (a file cut short) are not printed

enum class Outcome { Decoded, NoPicture, NotForUs };

/** Decodes into `out`, which lives outside this frame: nothing here changes after setjmp but
 *  what libjpeg holds. With libraryMutex held. */
Outcome decodeInto(const QByteArray& bytes, QImage* out) {
    jpeg_decompress_struct info{};
    ErrorExit error{};
    info.err = library.jpeg_std_error(&error.manager);
    error.manager.error_exit = onError;
    error.manager.emit_message = onMessage;
    if (setjmp(error.back)) {
        library.jpeg_destroy_decompress(&info);
        *out = QImage();
        return Outcome::NoPicture;
    }
    library.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    library.jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long>(bytes.size()));
    if (library.jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        qint64{info.image_width} * info.image_height > kMaxPixels) {
        library.jpeg_destroy_decompress(&info);
        return Outcome::NoPicture;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        library.jpeg_destroy_decompress(&info);
        return Outcome::NotForUs;
    }
    info.out_color_space = JCS_EXT_BGRX; // QImage::Format_RGB32's bytes, row by row
    library.jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB32);
    if (out->isNull()) {
        library.jpeg_destroy_decompress(&info);
        return Outcome::NoPicture;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        library.jpeg_read_scanlines(&info, &row, 1);
    }
    library.jpeg_finish_decompress(&info);
    library.jpeg_destroy_decompress(&info);
    return Outcome::Decoded;
}

} // namespace

std::optional<QImage> decodeJpeg(const QByteArray& bytes) {
    QImage image;
    Outcome outcome;
    quint64 use;
    {
        std::lock_guard lock(libraryMutex);
        if (!loadLibrary()) {
            return std::nullopt;
        }
        outcome = decodeInto(bytes, &image);
        use = ++lastUse;
    }
    // Let the library go once pictures stop coming; where there is no event loop of this
    // thread's to do it, it stays until the next picture decoded on one.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QTimer::singleShot(kKeepLibraryMs, app, [use] { releaseUnlessUsedSince(use); });
    }
    if (outcome == Outcome::NotForUs) {
        return std::nullopt;
    }
    return outcome == Outcome::Decoded ? image : QImage();
}

} // namespace tk
