// A header that compiles alone but brings Cairo's API to every host that includes it.
#pragma once

#include <cairo/cairo.h>
