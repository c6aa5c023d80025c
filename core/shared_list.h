// A list that copies cheaply: its elements live in fixed-size chunks shared between copies and
// never changed once made (a change makes a new chunk). Copying a list copies one pointer per
// chunk; appending or replacing the last element copies the last chunk. So a history of documents
// whose long records differ only at their ends costs little more than one of them, and a copy
// handed to another thread stays as it was while this one grows.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace marevisk {

template <class T, std::size_t kChunk = 64>
class SharedList {
  public:
    SharedList() = default;
    SharedList(std::initializer_list<T> items) {
        for (const T& t : items) push_back(t);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(T item) {
        if (!lineage_) lineage_ = std::make_shared<const char>();
        if (size_ % kChunk == 0) chunks_.push_back(std::make_shared<const Chunk>());
        change(chunks_.back(), [&](Chunk& c) { c.push_back(std::move(item)); });
        ++size_;
    }
    // Replaces the last element (the list must not be empty).
    void set_back(T item) {
        change(chunks_.back(), [&](Chunk& c) { c.back() = std::move(item); });
    }
    void pop_back() {
        if (--size_ % kChunk == 0)
            chunks_.pop_back();
        else
            change(chunks_.back(), [](Chunk& c) { c.pop_back(); });
        if (size_ == 0) lineage_.reset();
    }
    void clear() {
        chunks_.clear();
        size_ = 0;
        lineage_.reset();
    }

    // Whether `other` grew from the same list as this one (copies of one list, and what was
    // appended to them, since it was empty last). Says nothing about their lengths.
    bool sameLineage(const SharedList& other) const { return lineage_ == other.lineage_; }

    template <class F>
    void forEach(F&& f, std::size_t from = 0) const {
        for (std::size_t i = from; i < size_; ++i) f((*this)[i]);
    }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t c = 0; c < a.chunks_.size(); ++c)
            if (a.chunks_[c] != b.chunks_[c] && *a.chunks_[c] != *b.chunks_[c]) return false;
        return true;
    }

  private:
    using Chunk = std::vector<T>;
    // Replaces `chunk` by a changed copy: another list (on another thread, say) may hold it.
    template <class F>
    static void change(std::shared_ptr<const Chunk>& chunk, F&& f) {
        auto copy = std::make_shared<Chunk>();
        copy->reserve(kChunk);
        copy->assign(chunk->begin(), chunk->end());
        f(*copy);
        chunk = std::move(copy);
    }

    std::vector<std::shared_ptr<const Chunk>> chunks_;
    std::size_t size_ = 0;
    // Made when the first element goes into an empty list; shared by its copies.
    std::shared_ptr<const char> lineage_;
};

}  // namespace marevisk
