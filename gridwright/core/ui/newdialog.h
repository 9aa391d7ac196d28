#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TNewDialog;
}

class TTemplateList;
struct TMainSettings;

// "New Crossword": the template and size of a new puzzle. Lives for the
// whole run, created at start-up after the main window.
class TNewDialog : public QDialog
{
    Q_OBJECT

public:
    // The program's templates, and the settings that name the default
    // template and size; both outlive the dialog.
    TNewDialog(TTemplateList &templates, const TMainSettings &settings, QWidget *parent = nullptr);
    ~TNewDialog() override;

    std::unique_ptr<Ui::TNewDialog> ui;

    // Fills the list with the program's templates and proposes the
    // default template and size; again after Save as template.
    void DoCreate();
    // The size of the template clicked.
    void DoClick();
    // A double click: the size of the template, then OK.
    void DoOK();
    // Deletes the template at row, file and all, after asking; never the
    // last one.
    void DeleteTemplate(int row);

    int selectedIndex() const;
    int newWidth() const;
    int newHeight() const;
    bool saveAsDefault() const;
    void setSaveAsDefault(bool value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTemplateList &m_templates;
    const TMainSettings &m_settings;
};
