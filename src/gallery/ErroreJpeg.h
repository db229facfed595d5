#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <type_traits>

// libjpeg's errors brought back to the caller's setjmp(ritorno) instead of
// ending the process, and its warnings not printed. The struct is a
// (de)compressor's error manager: info.err = &errore.base after preparaErroreJpeg.
struct ErroreJpeg {
    jpeg_error_mgr base;
    std::jmp_buf ritorno;
};

inline void preparaErroreJpeg(ErroreJpeg &errore)
{
    jpeg_std_error(&errore.base);
    errore.base.error_exit = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<ErroreJpeg *>(info->err)->ritorno, 1);
    };
    errore.base.output_message = [](j_common_ptr) {};
}

// A libjpeg compressor (jpeg_compress_struct) or decompressor
// (jpeg_decompress_struct) with its error manager. Kept one per thread and
// reused, its memory and tables are not made again for every picture.
template <typename Info>
struct CodecJpeg {
    Info info{};
    ErroreJpeg errore{};

    CodecJpeg()
    {
        preparaErroreJpeg(errore);
        info.err = &errore.base;
        if constexpr (std::is_same_v<Info, jpeg_compress_struct>)
            jpeg_create_compress(&info);
        else
            jpeg_create_decompress(&info);
    }
    ~CodecJpeg() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&info)); }
    CodecJpeg(const CodecJpeg &) = delete;
    CodecJpeg &operator=(const CodecJpeg &) = delete;
};
