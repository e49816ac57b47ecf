#pragma once
// The dialog building blocks live with the base window now; this name stays for the pages that
// still include it here.
#include "ui/window/dialog_parts.h"
