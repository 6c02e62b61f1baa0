/*
 * Gathers the token, ids, revenue and parameters of one attribution event through setters and
 * hands them back through read-only accessors. Strings are taken by value and moved in, so the
 * event owns its text, and the returned references are good only while the event lives.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tidepool::services {

// An attribution event as the layer builds it; turned into the SDK's event when tracked. The parameter lists
// hold key, value, key, value...
class AppTrackingEvent {
public:
    explicit AppTrackingEvent(std::string eventToken) : _eventToken(std::move(eventToken)) {}

    // Until this is called revenue is empty, which keeps "no revenue" apart from an amount of 0.
    void setRevenue(double amount, std::string currency) {
        _revenue = amount;
        _currency = std::move(currency);
    }
    void addCallbackParameter(std::string key, std::string value) { Append(_callbackList, key, value); }
    void addPartnerParameter(std::string key, std::string value) { Append(_partnerList, key, value); }
    void setTransactionId(std::string id) { _transactionId = std::move(id); }
    void setCallbackId(std::string id) { _callbackId = std::move(id); }

    const std::string& currency() const { return _currency; }
    const std::string& eventToken() const { return _eventToken; }
    const std::string& callbackId() const { return _callbackId; }
    const std::string& transactionId() const { return _transactionId; }
    std::optional<double> revenue() const { return _revenue; }
    const std::vector<std::string>& partnerList() const { return _partnerList; }
    const std::vector<std::string>& callbackList() const { return _callbackList; }

private:
    // Grows a list by a whole pair, so its size stays even and keys sit at even indexes. A
    // repeated key is kept as a second pair, not merged.
    static void Append(std::vector<std::string>& list, std::string& key, std::string& value) {
        list.push_back(std::move(key));
        list.push_back(std::move(value));
    }

    std::string _currency;
    std::string _eventToken;
    std::string _callbackId;
    std::string _transactionId;
    std::optional<double> _revenue;
    std::vector<std::string> _partnerList;
    std::vector<std::string> _callbackList;
};

}  // namespace tidepool::services
