// The frmRegulator window (written next).
#pragma once
