// A core unit that wrongly includes the window framework.
#include "forms/Window.h"
