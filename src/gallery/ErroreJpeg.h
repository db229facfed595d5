#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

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
