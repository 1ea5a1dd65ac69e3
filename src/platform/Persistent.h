// Persistent: what the object stream asks of the objects it reads.
#pragma once

namespace qm {

// Implemented by every object the stream creates (the label objects). While a stream reads an object's
// properties the object is loading, and setters skip their notifications; after the whole list was read the
// stream calls AfterLoad on every created object, in creation order.
class Persistent {
public:
    virtual ~Persistent() = default;
    virtual void SetLoading(bool loading) = 0;
    virtual bool IsLoading() const = 0;
    virtual void AfterLoad() = 0;
};

} // namespace qm
