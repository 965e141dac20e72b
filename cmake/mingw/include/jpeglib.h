// Stands in front of libjpeg-turbo's jpeglib.h in the Windows build. Its Windows jconfig.h
// leaves out the `boolean` typedef once <windows.h> is in (rpcndr.h declares one globally), but
// the framework includes jpeglib.h inside a namespace and names that namespace's `boolean`.
// The type matches the one the library was compiled with.
#ifndef ORVEX_MINGW_JPEGLIB_WRAPPER
#define ORVEX_MINGW_JPEGLIB_WRAPPER

#ifdef __RPCNDR_H__
typedef unsigned char boolean;
#endif

#include_next <jpeglib.h>

#endif
