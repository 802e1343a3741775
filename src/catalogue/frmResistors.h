// The frmResistors window (written next).
#pragma once
