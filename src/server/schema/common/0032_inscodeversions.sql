-- Versions of the statistics institute's code lists by period, copied verbatim into the declaration
-- file. A row applies from Anul/Luna up to Anul_End/Luna_End (both included); both ends Null: it still
-- applies. The rows live in data/inscodeversions.sql (see README: to verify).

CREATE TABLE InsCodeVersions (
    Anul INTEGER NOT NULL,
    Luna INTEGER NOT NULL,
    Anul_End INTEGER,
    Luna_End INTEGER,
    CountryVer VARCHAR(10),
    EuCountryVer VARCHAR(10),
    CnVer VARCHAR(10),
    ModeOfTransportVer VARCHAR(10),
    DeliveryTermsVer VARCHAR(10),
    NatureOfTransactionAVer VARCHAR(10),
    NatureOfTransactionBVer VARCHAR(10),
    CountyVer VARCHAR(10),
    LocalityVer VARCHAR(10),
    UnitVer VARCHAR(10),
    PRIMARY KEY (Anul, Luna)
);

--@include data/inscodeversions.sql
