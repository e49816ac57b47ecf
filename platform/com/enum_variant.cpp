/*
 * Walks a fixed list of VARIANTs and hands out copies of them in batches. CreateEnumVariant moves
 * the elements into a shared, constant vector; an enumerator and its clones read that one vector,
 * each with its own position.
 */
#include "platform/com/enum_variant.h"

#include <memory>

#include "platform/com/com_ptr.h"

namespace qv {
namespace {

class TEnumVariant final : public TComObject<IEnumVARIANT> {
public:
  TEnumVariant(TComPtr<IUnknown> collection, std::shared_ptr<const std::vector<TVariant>> elements,
               std::size_t position)
      : collection_(std::move(collection)), elements_(std::move(elements)), position_(position) {}

  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    // Without `fetched` the caller learns the number only from S_OK or S_FALSE, which is enough
    // for at most one element.
    if (values == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG done = 0;
    for (; done < count && position_ < elements_->size(); ++done, ++position_) {
      VariantInit(&values[done]);
      if (HRESULT hr = VariantCopy(&values[done], &(*elements_)[position_]); FAILED(hr)) {
        // `fetched` still says 0 here, so the caller would not know of the copies already made;
        // they are freed before returning.
        for (ULONG i = 0; i < done; ++i) VariantClear(&values[i]);
        return hr;
      }
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = elements_->size() - position_;
    // Stops at the end: with 5 elements and position 3, Skip(4) moves to 5 and returns S_FALSE.
    position_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    auto* made = new TEnumVariant(collection_, elements_, position_);
    made->AddRef();
    *copy = made;
    return S_OK;
  }

private:
  TComPtr<IUnknown> collection_;
  std::shared_ptr<const std::vector<TVariant>> elements_;
  std::size_t position_;
};

}  // namespace

HRESULT CreateEnumVariant(IUnknown* collection, std::vector<TVariant> elements,
                          IEnumVARIANT** enumerator) {
  if (enumerator == nullptr) return E_POINTER;
  auto* made = new TEnumVariant(TComPtr<IUnknown>(collection),
                                std::make_shared<const std::vector<TVariant>>(std::move(elements)), 0);
  made->AddRef();
  *enumerator = made;
  return S_OK;
}

}  // namespace qv
