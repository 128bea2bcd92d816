// The dialog template's ids, shared by DialogWait.rc and the code.
#pragma once

#define IDD_WAIT 100
#define IDC_TICKS 101
#define IDC_STATUS 102
#define IDC_CANCEL_WAIT 103
#define IDC_ABOUT 104
