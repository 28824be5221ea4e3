// A header that includes one the install leaves out.
#pragma once

#include "platform/SysUtils.h"
