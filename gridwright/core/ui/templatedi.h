#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TTemplateDi;
}

// "Save as Template": the name to save the puzzle under as a template.
class TTemplateDi : public QDialog
{
    Q_OBJECT

public:
    explicit TTemplateDi(QWidget *parent = nullptr);
    ~TTemplateDi() override;

    std::unique_ptr<Ui::TTemplateDi> ui;

    void setNames(const QStringList &names);
    QString typedName() const;
};

// The Save as Template dialog: the typed name, empty when cancelled.
QString showTemplateDialog(QWidget *parent, const QStringList &names);
