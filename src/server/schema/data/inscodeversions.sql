-- Code-list versions of the declaration file by period, one row a line. Columns: from year, month; up to
-- year, month (Null, Null = still applies); CountryVer, EuCountryVer, CnVer, ModeOfTransportVer,
-- DeliveryTermsVer, NatureOfTransactionAVer, NatureOfTransactionBVer, CountyVer, LocalityVer, UnitVer.
-- Included by common/0032_inscodeversions.sql; shipped with it, so never edited (the updater adds each
-- new year's row through a new script).
INSERT INTO InsCodeVersions (Anul, Luna, Anul_End, Luna_End, CountryVer, EuCountryVer, CnVer, ModeOfTransportVer,
                             DeliveryTermsVer, NatureOfTransactionAVer, NatureOfTransactionBVer, CountyVer,
                             LocalityVer, UnitVer) VALUES
    (2022, 1, 2022, 12, '2007', '2007', '2022', '2005', '2011', '2022', '2022', '1', '06/2006', '1'),
    (2023, 1, 2023, 12, '2007', '2007', '2023', '2005', '2011', '2022', '2022', '1', '06/2006', '1'),
    (2024, 1, 2024, 12, '2007', '2007', '2024', '2005', '2011', '2022', '2022', '1', '06/2006', '1'),
    (2025, 1, 2025, 12, '2007', '2007', '2025', '2005', '2011', '2022', '2022', '1', '06/2006', '1'),
    (2026, 1, NULL, NULL, '2007', '2007', '2026', '2005', '2011', '2022', '2022', '1', '06/2006', '1');
