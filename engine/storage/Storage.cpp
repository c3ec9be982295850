// Keeps the storage target non-empty until the preference store lands.
