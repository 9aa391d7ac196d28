#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QMenu;
class QTextCharFormat;
class TMyRichEdit;
struct TPageHeaders;

namespace Ui {
class TMainHeaderDi;
}

// The three page headers, edited as rich text with the header codes the
// print run expands. Lives for the whole run: the headers it holds are the
// ones printed.
class TMainHeaderDi : public QDialog
{
    Q_OBJECT

public:
    // Loads the headers from the page headers file.
    explicit TMainHeaderDi(QWidget *parent = nullptr);
    ~TMainHeaderDi() override;

    TPageHeaders headers() const;
    void setHeaders(const TPageHeaders &headers);
    bool saveAsDefault() const;
    void setSaveAsDefault(bool value);

    // The editor the tool bar acts on: the last one entered.
    TMyRichEdit *currentEditor() const { return m_current; }
    QMenu *insertMenu() const { return m_insertMenu; }

    void FormCreate(const QString &headersFile);
    // The "Headers..." command: edits the headers; Cancel puts back what
    // they were; OK with "Save as default" writes them to headersFile.
    void EditHeaders(const QString &headersFile);
    void SetBar(TMyRichEdit *editor);
    void Disable();
    void SelectionChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick(int tag);
    void FontNameChange();
    void FontSizeChange();
    void SelectFont();
    void InsertText(QChar code);
    void InsertMenuPopup();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCharFormat(const std::function<void(QTextCharFormat &)> &change);

    std::unique_ptr<Ui::TMainHeaderDi> ui;
    TMyRichEdit *m_current = nullptr;
    QMenu *m_insertMenu = nullptr;
    // Set while the tool bar shows the selection, so that showing it is not
    // taken for the user changing it.
    bool m_updating = false;
};
