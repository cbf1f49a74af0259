// libtarvo-http.so: the Qt Network reader, in a module the program loads on first use.
#include "ModuleHttpReader.h"
#include "QtHttpReader.h"

extern "C" __attribute__((visibility("default"))) tk::HttpReader* tarvo_make_http_reader() {
    return new tk::QtHttpReader();
}
