#pragma once
// The about box (template 100): the program icon, its name and version, and OK.

#include "platform/dialog.h"

class CDlgAbout : public CDialog {
public:
    static constexpr int kTemplateId = 100;
    explicit CDlgAbout(CWindow* parent = nullptr) : CDialog(kTemplateId, parent) {}
};
