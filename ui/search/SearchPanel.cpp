/*
 * A search field panel that starts hidden. Text edits are forwarded as questions, and the count
 * and progress labels hide themselves whenever their text is empty. Key presses in the field are
 * turned into requests to leave the search or move into the results.
 */
#include "ui/search/SearchPanel.h"

#include <QKeyEvent>
#include <QLocale>

#include "ui_SearchPanel.h"

TSearchPanel::TSearchPanel(QWidget* parent)
    : QFrame(parent), ui(std::make_unique<Ui::TSearchPanel>()) {
  ui->setupUi(this);
  // Focusing the panel puts the focus in the field.
  setFocusProxy(ui->edtSearch);
  ui->edtSearch->installEventFilter(this);
  ui->lblSearchProgress->hide();
  connect(ui->edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    // An emptied field gets no answer, so the old count is cleared here.
    if (text.isEmpty()) SetCountText({});
    emit questionChanged(text);
  });
  hide();
}

TSearchPanel::~TSearchPanel() = default;

void TSearchPanel::Open() {
  show();
  ui->edtSearch->setFocus(Qt::ShortcutFocusReason);
  ui->edtSearch->selectAll();
}

QString TSearchPanel::Question() const { return ui->edtSearch->text(); }

void TSearchPanel::Close() {
  ui->edtSearch->clear();
  hide();
}

void TSearchPanel::ShowFound(int pages) {
  const QString count = QLocale().toString(pages);
  // Zero and one have their own wording; 1234 under an English locale reads "1,234 pages found".
  SetCountText(pages == 0   ? tr("No pages found")
               : pages == 1 ? tr("1 page found")
                            : tr("%1 pages found").arg(count));
}

// While indexing goes on the panel says how far it has come; once it is done, only what it could
// not read is worth a line.
void TSearchPanel::ShowProgress(const search::IndexProgress& progress, bool finished) {
  const QLocale locale;
  QString text;
  if (!finished) {
    text = tr("Indexing %1 of %2 pages")
               .arg(locale.toString(static_cast<qulonglong>(progress.indexed)),
                    locale.toString(static_cast<qulonglong>(progress.total)));
  }
  if (progress.skipped > 0) {
    const QString skipped =
        progress.skipped == 1
            ? tr("1 page could not be read")
            : tr("%1 pages could not be read")
                  .arg(locale.toString(static_cast<qulonglong>(progress.skipped)));
    // For example, unfinished with 10 of 40 indexed and 2 skipped gives "Indexing 10 of 40 pages",
    // a line break, then "2 pages could not be read"; finished with none skipped gives empty text,
    // which hides the label.
    text = text.isEmpty() ? skipped : text + u'\n' + skipped;
  }
  ui->lblSearchProgress->setText(text);
  ui->lblSearchProgress->setVisible(!text.isEmpty());
}

// Screen readers hear the count as the field's description.
void TSearchPanel::SetCountText(const QString& text) {
  ui->lblSearchCount->setText(text);
  ui->lblSearchCount->setVisible(!text.isEmpty());
  ui->edtSearch->setAccessibleDescription(text);
}

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the field are handled; returning true keeps the field from also acting on
  // the key.
  if (watched != ui->edtSearch || event->type() != QEvent::KeyPress) return false;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
      emit leaveRequested();
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit resultsRequested();
      return true;
    default:
      return false;
  }
}
