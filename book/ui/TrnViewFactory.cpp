#include "TrnViewFactory.h"
#include "CTrnView.h"

#include "app/CKvDoc.h"
#include "app/DocumentHooks.h"
#include "book/BookDocument.h"

namespace kestrava {

namespace {

    /// Ties one account book view to the document; lives and dies with the view.
    class DocumentLink final : public QObject, public BookDocument, public AccountBookHook
    {
    public:
        DocumentLink(CKvDoc& doc, QObject* parent)
            : QObject(parent)
            , m_doc(doc)
        {
        }
        ~DocumentLink() override
        {
            if (m_observer)
                m_doc.removeView(*m_observer);
            if (m_doc.accountBookHook() == this)
                m_doc.setAccountBookHook(nullptr);
        }
        void attach(CTrnView* view)
        {
            m_view = view;
            m_observer = view;
            m_doc.addView(*view);
            m_doc.setAccountBookHook(this);
        }

        TransactionRecord* newTransactionAt(AccountRecord& account, int row) override
        {
            return m_doc.newTransactionAt(account, row);
        }
        void removeTransaction(AccountRecord& account, TransactionRecord& t, int row) override
        {
            m_doc.removeTransaction(account, t, row);
        }
        int currentAccount() const override { return m_doc.currentAccount(); }
        void setCurrentAccount(int accountNo) override { m_doc.setCurrentAccount(accountNo); }
        void updateOtherViews(int accountNo, int row, unsigned flags) override
        {
            m_doc.updateViews(m_view, accountNo, row, flags);
        }
        bool completePendingEntry() override { return !m_view || m_view->completePendingEntry(); }
        bool canChange() override { return m_doc.canChange(); }

    private:
        CKvDoc& m_doc;
        CTrnView* m_view = nullptr;
        // Kept as the document knows it: the view is already half gone when the link is destroyed.
        ViewObserver* m_observer = nullptr;
    };

} // namespace

CTrnView* createTrnView(CKvDoc& doc, QWidget* parent)
{
    auto* link = new DocumentLink(doc, nullptr);
    auto* view = new CTrnView(doc.ledger(), doc.ui(), doc.formats(), doc.settings(), *link, doc.autoComplete(), parent);
    // The link goes with the view; it unregisters the view from the document first.
    link->setParent(view);
    link->attach(view);
    return view;
}

} // namespace kestrava
