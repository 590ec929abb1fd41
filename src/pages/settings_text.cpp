#include "pages/settings_text.h"
