#pragma once

#include <QFrame>
#include <memory>

#include "search/FolderIndex.h"

namespace Ui {
class TSearchPanel;
}

// The search field above the file list, with how many pages were found and how far indexing has
// come. It is hidden until asked for. Esc asks to leave the search; Down, Enter and Return ask to
// move into the results.
class TSearchPanel final : public QFrame {
  Q_OBJECT

 public:
  explicit TSearchPanel(QWidget* parent);
  ~TSearchPanel() override;

  // Shows the panel with the focus in its field, the text there selected.
  void Open();
  QString Question() const;
  // Empties the field and hides the panel.
  void Close();
  void ShowFound(int pages);
  void ShowProgress(const search::IndexProgress& progress, bool finished);

 signals:
  void questionChanged(const QString& question);
  void leaveRequested();
  void resultsRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetCountText(const QString& text);

  std::unique_ptr<Ui::TSearchPanel> ui;
};
