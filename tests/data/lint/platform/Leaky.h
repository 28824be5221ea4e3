// A public header that leaks its drawing backend; the header lint must reject it.
#pragma once

#include <cairo.h>
