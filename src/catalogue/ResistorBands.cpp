#include "catalogue/ResistorBands.h"
