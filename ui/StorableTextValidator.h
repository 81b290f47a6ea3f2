#pragma once

#include <QValidator>

#include "core/SlotTable.h"

// Nothing that the settings file cannot hold is typed in.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return EditAllowed(input.toStdString()) ? Acceptable : Invalid;
    }
};
