// The frmPower window (written next).
#pragma once
