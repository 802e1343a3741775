// The frmLED window (written next).
#pragma once
